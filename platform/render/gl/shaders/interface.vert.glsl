// The interface layer's quads: positions in screen pixels from the bottom-left,
// passed on with their atlas coordinates, colours and style (kind, outline width).
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec2 aStyle;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec2 vStyle;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  vStyle = aStyle;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
