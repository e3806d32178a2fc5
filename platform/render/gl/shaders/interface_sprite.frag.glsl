// A sprite texel times the colour. LEVEL_BIAS is empty for a sprite drawn
// near its size (it reads the full-size level alone) or ", -0.5" for one drawn
// small, which reads the atlas's smaller levels through a sampler of their own,
// half a level sharper than its size alone would choose.
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() {
  fragColor = texture(uSprites, vUv / vec2(textureSize(uSprites, 0)) LEVEL_BIAS) * vec4(vColor.rgb * vColor.a, vColor.a);
}
