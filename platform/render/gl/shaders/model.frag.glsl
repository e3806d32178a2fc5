// The model pixels by MODE (see model.vert.glsl).
precision highp float;
out vec4 fragColor;
#if MODE == 3
void main() { fragColor = vec4(0.0, 0.0, 0.0, 1.0); }
#elif MODE == 1
in vec4 vColor;
in vec2 vFloor;
in float vTop;
in float vFog;
uniform vec3 uFog;
uniform sampler2D uProjection;
uniform vec4 uProjectionST;
uniform float uHasProjection;
void main() {
  // Soft tiles on the top faces, darkened where the projection holds a shadow.
  vec2 cell = floor(vFloor / 2.0);
  vec3 colour = vColor.rgb * (1.0 - 0.06 * vTop * mod(cell.x + cell.y, 2.0));
  vec2 uv = (vFloor - uProjectionST.zw) / uProjectionST.xy + 0.5;
  if (uHasProjection > 0.5 && uv.x >= 0.0 && uv.y >= 0.0 && uv.x <= 1.0 && uv.y <= 1.0)
    colour *= 1.0 - 0.55 * texture(uProjection, uv).a;
  fragColor = vec4(mix(colour, uFog, vFog), vColor.a);
}
#else
// Lit and fogged at the corners: the pixels only take the colour.
in vec4 vColor;
void main() { fragColor = vColor; }
#endif
