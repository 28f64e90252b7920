#version 440 core
in vec3 vWorldPosition;
in vec3 vWorldNormal;
in vec2 vNoiseUv;
flat in vec3 vToLight;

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
uniform vec3 cameraPos;
uniform vec3 waterColour;
uniform float exposure;
uniform float reflectivity;
uniform float clarity;
uniform float colourness;
uniform float t;
layout(binding = 0) uniform samplerCube skybox;
layout(binding = 1) uniform sampler2D noiseTexture;

out vec4 fragColour;

void main() {
  // Two drifting noise layers ripple the wave normal.
  vec3 rippleA = texture(noiseTexture, vNoiseUv + vec2(0.011, 0.007) * t).rgb - 0.5;
  vec3 rippleB = texture(noiseTexture, vNoiseUv * 2.3 - vec2(0.006, 0.013) * t).rgb - 0.5;
  vec3 normal = normalize(vWorldNormal + vec3(rippleA.x + rippleB.y, 0.0, rippleA.z + rippleB.x) * 0.12);

  vec3 toEye = normalize(cameraPos - vWorldPosition);
  float facing = max(dot(normal, toEye), 0.0);
  float grazing = 1.0 - facing;
  float grazing2 = grazing * grazing;
  float fresnel = clamp(reflectivity + (1.0 - reflectivity) * grazing2 * grazing2 * grazing, 0.0, 1.0);
  vec3 sky = texture(skybox, reflect(-toEye, normal)).rgb;

  float e = exposure > 0.0 ? exposure : 3.0;
  vec3 lit = light.ambient * 0.25 + light.diffuse * light.diffuseStrength * 4.0 * max(dot(normal, vToLight), 0.0);
  vec3 body = vec3(1.0) - exp(-waterColour * lit * e);
  body = mix(vec3(dot(body, vec3(0.333))), body, clamp(colourness * 2.0, 0.0, 1.0));
  vec3 colour = mix(body, sky, fresnel * clamp(clarity, 0.0, 1.0));

  vec3 halfway = normalize(vToLight + toEye);
  float shine = pow(max(dot(normal, halfway), 0.0), float(max(light.shininess, 1)));
  colour += light.specular * shine;
  fragColour = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
