#pragma once

#include <cstdint>
#include <string>

namespace engine
{

// Which of the 32 object layers collide with which: one bit per pair, symmetric. Everything
// collides until told otherwise. Read from "physics/layers.json" under the content root:
//   { "ignore": [ [a, b], ... ],      pairs of layers (0..31) that pass through each other,
//     "only": { "a": [b, c, ...] } }  a layer that collides with the listed layers alone.
namespace LayerMatrix
{
bool Collides(int a, int b);
void SetCollides(int a, int b, bool collides);
// Row of layer a: bit b set when a and b collide.
uint32_t Row(int a);
// Every pair collides again.
void Reset();
// Replaces the matrix with the file's; false with a message (and the matrix unchanged) on bad data.
bool LoadFromContent(const std::string& name, std::string& error);
bool LoadFromText(const std::string& text, std::string& error);
// Bumped on every change, so worlds know to refilter their pairs.
uint64_t Version();
} // namespace LayerMatrix

} // namespace engine
