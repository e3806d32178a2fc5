// A glyph of the font's distance field: the ink's edge is half a screen pixel
// of field soft; with OUTLINED 1, an outline is a second threshold further out
// (vStyle.y its width in field units).
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec2 vStyle;
uniform sampler2D uGlyphs;
uniform float uFieldPerPixel;
uniform float uWeight;
out vec4 fragColor;
void main() {
  float d = texture(uGlyphs, vUv / vec2(textureSize(uGlyphs, 0))).r;
  vec2 texels = fwidth(vUv);
  float soft = clamp(0.5 * (texels.x + texels.y) * uFieldPerPixel * 0.5, 0.01, 0.25);
  float edge = 0.5 - uWeight;
  float inside = smoothstep(edge - soft, edge + soft, d);
  vec4 fill = vec4(vColor.rgb * vColor.a, vColor.a);
#if OUTLINED
  edge -= vStyle.y;
  float ring = smoothstep(edge - soft, edge + soft, d);
  vec4 outline = vec4(vOutline.rgb * vOutline.a, vOutline.a) * ring;
  fragColor = mix(outline, fill, inside);
}
#else
  fragColor = fill * inside;
}
#endif
