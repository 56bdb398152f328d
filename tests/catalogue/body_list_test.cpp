#include "catalogue/body_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the chain invariant from the first node and gives the labels in order.
std::vector<std::string> ChainLabels(BodyList list) {
  std::vector<std::string> labels;
  RewindList(list);
  const BodyNode* previous = nullptr;
  for (const BodyNode* node = list; node != nullptr; node = node->next) {
    EXPECT_EQ(node->prev, previous) << "at " << node->label;
    labels.push_back(node->label);
    previous = node;
  }
  return labels;
}

BodyNode* Append(BodyList& list, const std::string& name) {
  BodyNode* node = AppendNode(list);
  node->body = new Body;
  node->body->name = name;
  node->label = name;
  return node;
}

TEST(BodyList, RewindAndWindLeaveAnEmptyListEmpty) {
  BodyList list = nullptr;
  RewindList(list);
  EXPECT_EQ(list, nullptr);
  WindToLast(list);
  EXPECT_EQ(list, nullptr);
}

TEST(BodyList, AppendLinksBehindTheLastNodeWhereverTheHandleRests) {
  BodyList list = nullptr;
  BodyNode* first = Append(list, "Sun");
  EXPECT_EQ(list, first);
  EXPECT_EQ(first->prev, nullptr);
  EXPECT_EQ(first->next, nullptr);
  Append(list, "Earth");
  RewindList(list);
  BodyNode* third = Append(list, "Moon");
  EXPECT_EQ(list, third);
  EXPECT_EQ(third->next, nullptr);
  EXPECT_EQ(ChainLabels(list), (std::vector<std::string>{"Sun", "Earth", "Moon"}));
  ReleaseList(list);
  EXPECT_EQ(list, nullptr);
}

TEST(BodyList, RemoveLastNodeMovesTheHandleToThePredecessor) {
  BodyList list = nullptr;
  Append(list, "Sun");
  BodyNode* exit = AppendNode(list);  // a picker's entry: no body
  exit->label = "EXIT";
  RewindList(list);
  RemoveLastNode(list);
  EXPECT_EQ(ChainLabels(list), std::vector<std::string>{"Sun"});
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->next, nullptr);
  delete list->body;
  RemoveLastNode(list);
  EXPECT_EQ(list, nullptr);
}

struct UnlinkCase {
  int count;         // nodes in the list
  int unlinked;      // index of the node taken out
  int handleBefore;  // where the handle rests before
  std::vector<std::string> remaining;
  const char* handleAfter;  // label, or nullptr for an empty list
};

TEST(BodyList, UnlinkJoinsTheNeighboursAndRewinds) {
  // clang-format off
  const UnlinkCase cases[] = {
      {3, 0, 0, {"b", "c"}, "b"},    // the first: the handle goes to the former second
      {3, 1, 1, {"a", "c"}, "a"},    // a middle one, with the handle on it
      {3, 2, 0, {"a", "b"}, "a"},
      {3, 0, 2, {"b", "c"}, "b"},
      {1, 0, 0, {}, nullptr},         // the only node: the list becomes empty
  };
  // clang-format on
  for (const UnlinkCase& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.count) + ", unlinking " + std::to_string(c.unlinked) +
                 ", handle on " + std::to_string(c.handleBefore));
    BodyList list = nullptr;
    std::vector<BodyNode*> nodes;
    for (int i = 0; i < c.count; ++i) nodes.push_back(Append(list, std::string(1, char('a' + i))));
    list = nodes[size_t(c.handleBefore)];
    BodyNode* taken = nodes[size_t(c.unlinked)];
    UnlinkNode(list, taken);
    if (c.handleAfter == nullptr) {
      EXPECT_EQ(list, nullptr);
    } else {
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->label, c.handleAfter);
      EXPECT_EQ(list->prev, nullptr);
    }
    EXPECT_EQ(ChainLabels(list), c.remaining);
    delete taken->body;
    delete taken;
    ReleaseList(list);
  }
}

}  // namespace
