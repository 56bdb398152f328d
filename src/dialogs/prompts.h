// The one-value dialogs (time step, file name, body name) and the dialogs' colours.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t FileNameCapacity = 39;

void SetInputColours();   // light grey on blue
void SetDialogColours();  // light blue on light grey

// A framed window in the dialog colours with its title in red, centred in
// columns 1..titleWidth of row 1; the window's own light blue is left in force.
void OpenDialogWindow(uint8_t left, uint8_t top, uint8_t width, uint8_t height, uint16_t titleWidth,
                      std::string_view title);

extern const std::array<std::string_view, 5> TimeUnitNames;
extern const std::array<double, 5> TimeUnitSeconds;

void EnterTimeStep(double& dt);
void EnterFileName(std::string& fileName);
void EnterBodyName(std::string& name);
