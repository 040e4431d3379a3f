#pragma once
// Misuse of a container by our own code (an index outside an array, the head of an empty
// list) stops the process with a message instead of touching memory it does not own.
namespace netglass {
[[noreturn]] void ContainerMisuse(const char* what);
}  // namespace netglass
