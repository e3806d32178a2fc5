// A piece of interface confetti: a rounded ribbon whose edge is one screen
// pixel soft at any size and tumble. Its coordinates run from -1 to 1 across
// the ribbon on each axis (further out on the quad's margin); their change per
// pixel gives the distance to its edge in pixels.
precision highp float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec2 perPixel = vec2(length(vec2(dFdx(vUv.x), dFdy(vUv.x))), length(vec2(dFdx(vUv.y), dFdy(vUv.y))));
  vec2 halfSize = 1.0 / max(perPixel, vec2(1e-4));
  vec2 inside = (abs(vUv) - 1.0) * halfSize;
  float radius = 0.35 * min(halfSize.x, halfSize.y);
  vec2 q = inside + radius;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
  float cover = clamp(0.5 - d, 0.0, 1.0);
  fragColor = vec4(vColor.rgb * vColor.a, vColor.a) * cover;
}
