// Flat shading: the face normal comes from the screen-space derivatives of
// the world position, so boxes need no normals and any transform lights right.
precision highp float;
in vec3 vWorld;
in vec4 vColor;
in float vDistance;
uniform vec3 uLight;
uniform vec3 uFog;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec3 normal = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  float light = 0.55 + 0.45 * max(dot(normal, uLight), 0.0);
  float fog = clamp((vDistance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColor = vec4(mix(vColor.rgb * light, uFog, fog), vColor.a);
}
