// The initial view: the first body as the centre, half-widths that fit a body.
#pragma once

#include "catalogue/body_list.h"

constexpr double DefaultHalfWidthKm = 1000;

// e to the integer part of 1 + ln(s), s in km.
double PowerOfEWidth(double s);
void ResetView(BodyList list, BodyNode*& centreNode, double& viewHalfWidthX, double& viewHalfWidthY);
// Whether PowerOfEWidth(s) is a width to show: s > 0 and the result finite.
bool UsableWidth(double s);
