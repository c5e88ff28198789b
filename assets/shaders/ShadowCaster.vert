// Depth of shadow casters as the sun sees them.
layout(location = 0) in vec3 a_position;
uniform mat4 cirrus_Model;
uniform mat4 cirrus_ViewProj;
void main() { gl_Position = cirrus_ViewProj * cirrus_Model * vec4(a_position, 1.0); }
