#include "catalogue/body_list.h"

void RewindList(BodyList& list) {
  if (list == nullptr) return;
  while (list->prev != nullptr) list = list->prev;
}

void WindToLast(BodyList& list) {
  if (list == nullptr) return;
  while (list->next != nullptr) list = list->next;
}

BodyNode* AppendNode(BodyList& list) {
  auto* node = new BodyNode;
  if (list != nullptr) {
    WindToLast(list);
    list->next = node;
    node->prev = list;
  }
  list = node;
  return node;
}

void RemoveLastNode(BodyList& list) {
  if (list == nullptr) return;
  WindToLast(list);
  BodyNode* last = list;
  list = last->prev;
  if (list != nullptr) list->next = nullptr;
  delete last;
}

void UnlinkNode(BodyList& list, BodyNode* node) {
  if (node->prev != nullptr) node->prev->next = node->next;
  if (node->next != nullptr) node->next->prev = node->prev;
  // The node keeps its own links, so the rewind finds the first node even when
  // the handle rested on the node being taken out.
  RewindList(list);
  if (list == node) list = node->next;
}

void ReleaseList(BodyList& list) {
  RewindList(list);
  while (list != nullptr) {
    BodyNode* next = list->next;
    delete list->body;
    delete list;
    list = next;
  }
}
