#version 440 core
out vec4 fragColour;

void main() {
  discard;
}
