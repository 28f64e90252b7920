#version 440 core
in vec3 vViewPosition;
in vec3 vViewNormal;
in vec2 vUv;
flat in vec3 vToLight;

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

struct FogProps {
  vec4 color;
  float density;
  int isEnabled;
};

uniform Light light;
uniform FogProps fogProps;
uniform vec3 ambient;
uniform vec3 viewPos;
uniform vec4 uniform_color;
uniform float exposure;
uniform int shouldRender = 1;

out vec4 fragColour;

// The renderer picks the light model by name; this stage has exactly one subroutine uniform.
subroutine vec3 LightModel(vec3 normal, vec3 toEye);
subroutine uniform LightModel computeLight;

subroutine(LightModel) vec3 computeDirectionalLight(vec3 normal, vec3 toEye) {
  vec3 ambientTerm = ambient * light.ambientStrength;
  vec3 diffuseTerm = light.diffuseColour * light.diffuseStrength * max(dot(normal, vToLight), 0.0);
  vec3 halfway = normalize(vToLight + toEye);
  float shine = pow(max(dot(normal, halfway), 0.0), float(max(light.shininess, 1)));
  vec3 specularTerm = light.specularColour * light.specularStrength * shine;
  return uniform_color.rgb * (ambientTerm + diffuseTerm) + specularTerm;
}

void main() {
  if (shouldRender == 0) discard;
  // Meshes without normals get the face's own normal.
  vec3 normal = length(vViewNormal) > 1e-6 ? normalize(vViewNormal)
                                             : normalize(cross(dFdx(vViewPosition), dFdy(vViewPosition)));
  vec3 toEye = normalize(viewPos - vViewPosition);
  if (dot(normal, toEye) < 0.0) normal = -normal;

  vec3 colour;
  if (light.ambientStrength + light.diffuseStrength + light.specularStrength <= 0.0) {
    // Passes that send no light draw the plain colour.
    colour = uniform_color.rgb;
  } else {
    float e = exposure > 0.0 ? exposure : 3.0;
    colour = vec3(1.0) - exp(-computeLight(normal, toEye) * e);
  }
  if (fogProps.isEnabled != 0) {
    float visibility = exp(-fogProps.density * length(vViewPosition));
    colour = mix(fogProps.color.rgb, colour, clamp(visibility, 0.0, 1.0));
  }
  fragColour = vec4(colour, uniform_color.a);
}
