// By SHAPE: 0 a soft round puff, lighter at its top; 1 a five-pointed star;
// 2 a flat piece of confetti, darker on its back; 3 a thin line, thinning to
// its ends.
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
in float vShade;
in float vFog;
uniform vec3 uFog;
out vec4 fragColor;
// Premultiplied, faded into the fog.
void Paint(vec3 color, float coverage) {
  float a = vColor.a * coverage;
  if (a < 0.004) discard;
  fragColor = vec4(mix(color, uFog, vFog) * a, a);
}
#if SHAPE == 0
void main() {
  float r = length(vCorner);
  float inside = 1.0 - smoothstep(0.82, 1.0, r);
  // Lit from above and a little to the left: a bright cap, a shaded underside.
  float shade = 0.82 + 0.18 * smoothstep(-0.9, 0.6, vCorner.y - 0.3 * vCorner.x);
  Paint(vColor.rgb * shade, inside);
}
#elif SHAPE == 1
void main() {
  float r = length(vCorner);
  float points = 0.5 + 0.5 * cos(5.0 * atan(vCorner.y, vCorner.x));
  // Fat rounded points: a toy star rather than a glint.
  float edge = 0.52 + 0.48 * points * sqrt(points);
  float soft = max(fwidth(r), 0.02);
  Paint(vColor.rgb, 1.0 - smoothstep(edge - soft, edge + soft, r));
}
#elif SHAPE == 2
void main() { Paint(vColor.rgb * vShade, 1.0); }
#elif SHAPE == 3
void main() {
  float across = 1.0 - smoothstep(0.4, 1.0, abs(vCorner.y));
  Paint(vColor.rgb, across * (1.0 - vCorner.x * vCorner.x));
}
#endif
