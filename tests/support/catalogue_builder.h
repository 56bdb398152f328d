// Catalogues written inline in a test: one node per body, labelled with the
// body's name as the program labels its nodes, and released with the test, so
// that the sanitizer run sees the leaks of the code under test and none of the
// test's own.
#pragma once
#include <cstddef>
#include <vector>

#include "catalogue/body_list.h"

// Links a copy of the body behind the last node, labelled with its name, and
// leaves the handle on it.
inline BodyNode* AppendBody(BodyList& list, const Body& body) {
  BodyNode* node = AppendNode(list);
  node->body = new Body(body);
  node->label = body.name;
  return node;
}

// The bodies in the order given, the handle on the last one (where the
// appending leaves it; a test that wants it elsewhere moves it). `nodes` keeps
// the nodes as made, so a test can still name them after the code under test
// has moved the handle or relinked the list.
struct Catalogue {
  BodyList list = nullptr;
  std::vector<BodyNode*> nodes;

  explicit Catalogue(const std::vector<Body>& bodies = {}) {
    for (const Body& body : bodies) nodes.push_back(AppendBody(list, body));
  }
  ~Catalogue() { ReleaseList(list); }
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  Body& body(size_t index) { return *nodes.at(index)->body; }
};
