#version 440 core
uniform vec4 uniform_color;
// Only the scene pass sets it; other passes draw with the default.
uniform int shouldRender = 1;

out vec4 fragColour;

void main() {
  if (shouldRender == 0) discard;
  fragColour = uniform_color;
}
