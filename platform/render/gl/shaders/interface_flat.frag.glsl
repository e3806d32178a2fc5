// Plain colours only, for the sky and plain rectangles: a software rasteriser
// pays for every instruction of the other interface shaders on each of their
// pixels. Colours arrive straight and leave premultiplied.
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb * vColor.a, vColor.a); }
