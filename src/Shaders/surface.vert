#version 440 core
// The sea: a flat grid (spacing 8) moved by six sine waves; heights and normals come from the waves.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;

struct Wave {
  float amp;
  float Xdir;
  float Zdir;
  float phase;
};

struct SeaLight {
  vec3 position;
  vec3 ambient;
  vec3 dir;
  vec3 diffuse;
  vec3 specular;
  int shininess;
  float diffuseStrength;
};

uniform SeaLight light;
uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform Wave params[6];
uniform float t;
uniform int scale;

out vec3 vWorldPosition;
out vec3 vWorldNormal;
out vec2 vNoiseUv;
// The same for every fragment: worked out once per vertex rather than once per pixel.
flat out vec3 vToLight;

const float kHeightPerAmp = 0.03;
const float kTimeScale = 0.15;

void main() {
  vec3 local = aPosition;
  float height = 0.0;
  vec2 slope = vec2(0.0);
  for (int i = 0; i < 6; ++i) {
    vec2 direction = vec2(params[i].Xdir, params[i].Zdir);
    if (dot(direction, direction) < 1e-8) continue;
    direction = normalize(direction);
    float waveNumber = 6.2831853 / (40.0 + 12.0 * float(i));
    float argument = waveNumber * dot(direction, local.xz) + params[i].phase * kTimeScale * t;
    float amplitude = params[i].amp * kHeightPerAmp;
    height += amplitude * sin(argument);
    slope += amplitude * waveNumber * cos(argument) * direction;
  }
  local.y += height;
  // The grid's own normals are flat (or zero at its border); the waves give the real ones.
  vec3 localNormal = normalize(vec3(-slope.x, 1.0, -slope.y));
  vec4 world = model * vec4(local, 1.0);
  vWorldPosition = world.xyz;
  vWorldNormal = normalize(transpose(inverse(mat3(model))) * localNormal);
  float span = max(float(scale), 1.0) * 8.0;
  vNoiseUv = aPosition.xz / span * 16.0;
  vToLight = length(light.dir) > 0.0 ? normalize(-light.dir) : vec3(0.0, 1.0, 0.0);
  gl_Position = projection * (view * world);
}
