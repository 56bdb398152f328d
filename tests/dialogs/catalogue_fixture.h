// A catalogue written inline in a test, with the centre on its first body, and
// the checks every dialog test makes of the list afterwards.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "catalogue/body_list.h"
#include "support/catalogue_builder.h"

// As the dialogs are called: the handle and the centre on the first body.
struct CentredCatalogue : Catalogue {
  BodyNode* centreNode = nullptr;

  CentredCatalogue(std::initializer_list<Body> bodies) : Catalogue(bodies) {
    RewindList(list);
    centreNode = list;
  }

  // The node at that place in the list as it is now, after a dialog may have
  // added or removed bodies (`nodes` holds them as made).
  BodyNode* Node(int index) {
    BodyNode* node = list;
    RewindList(node);
    for (int i = 0; i < index && node != nullptr; ++i) node = node->next;
    return node;
  }

  // The names from the first node to the last.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    BodyNode* node = list;
    RewindList(node);
    for (; node != nullptr; node = node->next) names.push_back(node->body ? node->body->name : "<no body>");
    return names;
  }

  // One chain, each node with a body of its own whose name is its label, the
  // handle and the centre on nodes of the list (the centre none only when empty).
  ::testing::AssertionResult IsSound() const {
    BodyNode* first = list;
    RewindList(first);
    bool handleFound = list == nullptr, centreFound = centreNode == nullptr;
    for (BodyNode* node = first; node != nullptr; node = node->next) {
      if (node->next != nullptr && node->next->prev != node)
        return ::testing::AssertionFailure() << "broken link after \"" << node->label << "\"";
      if (node->body == nullptr)
        return ::testing::AssertionFailure() << "node \"" << node->label << "\" has no body";
      if (node->label != node->body->name)
        return ::testing::AssertionFailure()
               << "label \"" << node->label << "\" for body \"" << node->body->name << "\"";
      handleFound = handleFound || node == list;
      centreFound = centreFound || node == centreNode;
    }
    if (!handleFound) return ::testing::AssertionFailure() << "the handle is off the list";
    if (!centreFound) return ::testing::AssertionFailure() << "the centre is off the list";
    if ((centreNode == nullptr) != (list == nullptr))
      return ::testing::AssertionFailure() << "no centre for a non-empty list";
    return ::testing::AssertionSuccess();
  }
};
