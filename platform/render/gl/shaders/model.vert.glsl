// The model shaders, one program per way of drawing (MODE: 0 lit, 1 lit
// floor, 2 flat outline, 3 silhouette): each does only its own work per pixel,
// which is what a software rasteriser pays.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aSlot;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor0;
layout(location = 8) in vec4 aColor1;
layout(location = 9) in vec4 aColor2;
layout(location = 10) in vec4 aColor3;
layout(location = 11) in vec4 aColor4;
layout(location = 12) in vec4 aColor5;
layout(location = 13) in vec4 aParams;
uniform mat4 uViewProjection;
#if MODE != 3
uniform mat4 uView;
uniform vec3 uFog;
uniform vec2 uFogRange;
out vec4 vColor;
#endif
#if MODE <= 1
uniform vec3 uToSun;
uniform vec3 uSun;
uniform vec3 uSky;
uniform vec3 uGround;
#endif
#if MODE == 0
uniform vec3 uCamera;
#endif
#if MODE == 1
out vec2 vFloor;
out float vTop;
out float vFog;
#endif
void main() {
  // Each vertex belongs to one part of the model (its slot), coloured by the
  // instance; a part of no opacity is left out, its triangles moved outside
  // the view.
  float s = aSlot;
  vec4 colour = s < 0.5 ? aColor0 : s < 1.5 ? aColor1 : s < 2.5 ? aColor2 : s < 3.5 ? aColor3
              : s < 4.5 ? aColor4 : aColor5;
  if (colour.a <= 0.0) {
    gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
    return;
  }
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
#if MODE == 2
  // Outlines: pushed out along the normals by the instance's outline width.
  vec4 world = model * vec4(aPosition + aNormal * aParams.y, 1.0);
#else
  vec4 world = model * vec4(aPosition, 1.0);
#endif
#if MODE != 3
  float fog = clamp((-(uView * world).z - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
#endif
#if MODE <= 1
  // The light is worked out at the corners (the models are smooth enough for
  // it): sky/ground ambient and the sun. The normal matrix of a scaled and
  // turned model without shear: each axis over its squared length.
  vec3 axes = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
  vec3 normal = normalize(mat3(model) * (aNormal / axes));
  vec3 ambient = mix(uGround, uSky, normal.y * 0.5 + 0.5);
  vec3 lit = colour.rgb * (ambient * 0.72 + uSun * max(dot(normal, uToSun), 0.0) * 0.42);
#endif
#if MODE == 0
  // A light rim where the surface turns away from the camera.
  float edge = 1.0 - max(dot(normal, normalize(uCamera - world.xyz)), 0.0);
  lit += aParams.x * edge * edge * edge * vec3(0.85, 0.9, 1.0);
  vColor = vec4(mix(lit, uFog, fog), colour.a);
#elif MODE == 1
  vColor = vec4(lit, colour.a);
  vFloor = world.xz;
  vTop = normal.y > 0.5 ? 1.0 : 0.0;
  vFog = fog;
#elif MODE == 2
  vColor = vec4(mix(colour.rgb, uFog, fog), 1.0);
#endif
  gl_Position = uViewProjection * world;
}
