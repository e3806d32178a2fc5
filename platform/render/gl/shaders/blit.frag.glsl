// BLUR 0: a plain copy; 1: a soft blur, the mean of four bilinear reads a
// little more than a texel away on both diagonals.
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
#if BLUR == 0
  fragColor = texture(uSource, vUv);
#else
  vec2 d = uTexel * 1.1;
  fragColor = 0.25 * (texture(uSource, vUv + vec2(-d.x, -d.y)) + texture(uSource, vUv + vec2(d.x, -d.y)) +
                      texture(uSource, vUv + vec2(-d.x, d.y)) + texture(uSource, vUv + d));
#endif
}
