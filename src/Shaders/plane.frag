#version 440 core
in vec2 vUv;

layout(binding = 0) uniform sampler2D texture_diffuse1;
uniform int torpedoFired;

out vec4 fragColour;

void main() {
  if (torpedoFired == 0) discard;
  vec3 view = texture(texture_diffuse1, vUv).rgb;
  // A periscope look: a soft dark rim and a faint green tint.
  float rim = smoothstep(0.75, 1.05, length(vUv * 2.0 - 1.0));
  vec3 tinted = mix(view, view * vec3(0.85, 1.0, 0.85), 0.35);
  fragColour = vec4(mix(tinted, vec3(0.0), rim * 0.8), 1.0);
}
