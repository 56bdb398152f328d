// Adding, editing and deleting bodies, the edit form and the data report.
#pragma once
#include <cstdint>

#include "catalogue/body_list.h"

void PickBody(uint8_t column, uint8_t row, BodyList list, BodyNode*& chosen, bool& cancelled);
void AddEditBody(BodyNode*& centreNode, BodyList& list);
void DeleteBody(BodyNode*& centreNode, BodyList& list);
void EditBodyForm(Body& body);
void ShowBodyData(BodyNode* centreNode, BodyList list);
