// Helpers shared by the catalogue tests: a scratch directory removed after each
// test, bodies from a row of reals, and a guard
// for a list that the loads fill and replace.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "catalogue/body_list.h"
#include "support/catalogue_builder.h"
#include "support/scratch_folder.h"
#include "support/whole_file.h"

namespace fs = std::filesystem;

// A fresh directory for each test, and what the catalogue tests ask of it.
class ScratchDirTest : public InScratchFolder {
 protected:
  std::string PathOf(const std::string& name) const { return (dir / name).string(); }
};

inline Body MakeBody(std::string name, bool enabled, uint8_t colour, std::initializer_list<double> reals) {
  Body body;
  body.name = std::move(name);
  body.enabled = enabled;
  body.colour = colour;
  double* fields[] = {&body.mass, &body.radius, &body.x, &body.y, &body.z, &body.vx, &body.vy, &body.vz};
  size_t i = 0;
  for (double value : reals) *fields[i++] = value;
  return body;
}

// The bodies of a list, first to last.
inline std::vector<Body> BodiesOf(BodyList list) {
  std::vector<Body> bodies;
  RewindList(list);
  for (const BodyNode* node = list; node != nullptr; node = node->next) bodies.push_back(*node->body);
  return bodies;
}

// Releases the list at the end of a test, so the sanitizer run sees every leak
// that the code under test makes, and none that a test makes.
struct ListGuard {
  BodyList& list;
  ~ListGuard() { ReleaseList(list); }
};
