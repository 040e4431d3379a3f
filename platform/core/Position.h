#pragma once
// POSITION: an opaque place in a list or map. A list position is its node: it stays valid
// while other nodes are added or removed, and dies only with its own node.
struct NetglassPositionNode;
using POSITION = NetglassPositionNode*;
