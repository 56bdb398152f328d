// The catalogue in memory: one Body per body, each owned by one node of a doubly
// linked list, reached through a handle that may rest on any node.
#pragma once
#include <cstdint>
#include <string>

constexpr size_t NameCapacity = 25;
constexpr size_t LabelCapacity = 255;

struct Body {
  std::string name;  // at most NameCapacity characters
  double mass = 0;   // kg
  uint8_t colour = 0;
  double radius = 0;              // m
  double x = 0, y = 0, z = 0;     // m
  double vx = 0, vy = 0, vz = 0;  // m/s
  // Working state of the simulation's copies only: where the body was last
  // drawn (-1, -1: not drawn) and with which pixel radius (0: a single pixel).
  int16_t screenX = -1, screenY = -1, screenRadius = 0;
  bool enabled = false;
};

struct BodyNode {
  Body* body = nullptr;  // owned; none for the list picker's temporary entry
  std::string label;     // at most LabelCapacity characters
  BodyNode* next = nullptr;
  BodyNode* prev = nullptr;
};

// The handle: a node of the list, or none when the list is empty.
using BodyList = BodyNode*;

// Moves the handle to the first node (nothing for an empty list).
void RewindList(BodyList& list);
// Moves the handle to the last node.
void WindToLast(BodyList& list);
// Links a new node (body none, label empty) behind the last node and leaves
// the handle on it. The caller fills in body and label.
BodyNode* AppendNode(BodyList& list);
// Unlinks and releases the last node; the handle moves to its predecessor, or
// the list becomes empty. Releasing the node's body is the caller's task.
void RemoveLastNode(BodyList& list);
// Unlinks the node from its neighbours and rewinds the handle (to the node's
// former next when the node was the first). The node keeps its own links;
// releasing it and its body is the caller's task.
void UnlinkNode(BodyList& list, BodyNode* node);
// Releases every node of the list and its body; the list becomes empty.
void ReleaseList(BodyList& list);
