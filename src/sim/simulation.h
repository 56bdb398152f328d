// The simulation screen and the run that gathers the enabled bodies for it.
#pragma once
#include <cstdint>

#include "catalogue/body_list.h"

enum class DisplayMode : uint8_t { Dot = 0, Trail = 1, Circle = 2, Name = 3 };

constexpr int MaxSimBodies = 12;
extern Body SimBodies[MaxSimBodies];
extern const uint8_t CgaColourMap[16];

void SimulationScreen(uint16_t width, uint16_t height, uint16_t centreColumn, uint16_t centreRow,
                      double& viewHalfWidthX, double& viewHalfWidthY, uint8_t trailColour,
                      uint8_t panelTextColour, uint8_t panelBackColour, int16_t graphMode,
                      int16_t graphDriver, int8_t lastIndex, int8_t& centreIndex, double dt, Body* bodies);

void RunSimulation(uint16_t width, uint16_t height, uint16_t centreColumn, uint16_t centreRow,
                   double& viewHalfWidthX, double& viewHalfWidthY, uint8_t trailColour,
                   uint8_t panelTextColour, uint8_t panelBackColour, int16_t graphMode, int16_t graphDriver,
                   double dt, BodyList& list, BodyNode*& centreNode);
