#version 440 core
// Lit objects: lighting is done in view space, where the renderer sends the light's direction.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

struct Light {
  vec3 position;
  vec3 diffuseColour;
  vec3 specularColour;
  vec3 dir;
  int shininess;
  float ambientStrength;
  float diffuseStrength;
  float specularStrength;
};

uniform Light light;
uniform mat4 M2W;
uniform mat4 W2C;
uniform mat4 C2P;

out vec3 vViewPosition;
out vec3 vViewNormal;
out vec2 vUv;
// The same for every fragment: worked out once per vertex rather than once per pixel.
flat out vec3 vToLight;

void main() {
  mat4 modelView = W2C * M2W;
  vec4 viewPosition = modelView * vec4(aPosition, 1.0);
  vViewPosition = viewPosition.xyz;
  vViewNormal = transpose(inverse(mat3(modelView))) * aNormal;
  vUv = aUv;
  vToLight = length(light.dir) > 0.0 ? normalize(-light.dir) : vec3(0.0, 0.0, 1.0);
  gl_Position = C2P * viewPosition;
}
