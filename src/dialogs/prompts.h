// The one-value dialogs (time step, file name, body name) and the dialogs' colours.
#pragma once
#include <array>
#include <string>
#include <string_view>

constexpr size_t FileNameCapacity = 39;

void SetInputColours();   // light grey on blue
void SetDialogColours();  // light blue on light grey

extern const std::array<std::string_view, 5> TimeUnitNames;
extern const std::array<double, 5> TimeUnitSeconds;

void EnterTimeStep(double& dt);
void EnterFileName(std::string& fileName);
void EnterBodyName(std::string& name);
