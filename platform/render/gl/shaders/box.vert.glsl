// The debug view's boxes: one instanced cube per renderer.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;
layout(location = 5) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec3 vWorld;
out vec4 vColor;
out float vDistance;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vColor = aColor;
  vDistance = -(uView * world).z;
  gl_Position = uViewProjection * world;
}
