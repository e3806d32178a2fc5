// One vertex shader for every particle shape (SHAPE, the ParticleShape's
// number). A particle's quad has corners at -1 and 1 (round shapes are drawn
// on the octagon round the circle of radius 1); the fragment shader draws the
// shape inside it from those corner coordinates.
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;  // drawn centre, side
layout(location = 2) in vec4 aMotion;  // velocity, opacity as drawn
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aLook;    // four fixed variations of this particle
layout(location = 5) in float aAge;    // seconds lived
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uEye;
uniform vec2 uFogRange;
out vec2 vCorner;
out vec4 vColor;
out float vShade;
out float vFog;
void main() {
  float halfSide = 0.5 * aCentre.w;
  vec2 corner = aCorner;
  vCorner = aCorner;
  vShade = 1.0;
  vec3 offset;
#if SHAPE == 3
  // A streak lies along its motion, turned about it to face the eye.
  vec3 along = aMotion.xyz;
  float speed = length(along);
  along = speed > 1e-4 ? along / speed : uUp;
  vec3 side = cross(along, uEye - aCentre.xyz);
  float sideLength = length(side);
  side = sideLength > 1e-4 ? side / sideLength : uRight;
  offset = along * corner.x * halfSide * 3.0 + side * corner.y * halfSide * 0.18;
#else
  // A puff keeps its light on top; the other shapes turn.
  float turn = SHAPE == 0 ? 0.0 : 6.2831853 * aLook.x;
#if SHAPE == 1
  turn += aAge * (aLook.y - 0.5) * 12.0;
#elif SHAPE == 2
  turn += aAge * (aLook.z - 0.5) * 9.0;
  float tumble = cos(6.2831853 * aLook.w + aAge * (4.0 + 5.0 * aLook.y));
  corner.y *= (0.45 + 0.3 * aLook.y) * max(0.15, abs(tumble));
  vShade = tumble < 0.0 ? 0.72 : 1.0;
#endif
  float c = cos(turn), s = sin(turn);
  vec2 p = mat2(c, s, -s, c) * corner;
  offset = (uRight * p.x + uUp * p.y) * halfSide;
#endif
  vColor = vec4(aColor.rgb, aMotion.w);
  vFog = clamp((distance(aCentre.xyz, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  gl_Position = uViewProjection * vec4(aCentre.xyz + offset, 1.0);
}
