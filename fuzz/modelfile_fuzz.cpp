// libFuzzer target: any bytes as a model file, then the model fitted to a paint box and
// drawn, and written back.
#include <cstdint>
#include <string>

#include "animation/view.h"
#include "schematic/modelfile.h"
#include "shell/codepage.h"
#include "shell/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const telk::TextLines lines = telk::SplitLines(
      telk::DecodeFileText(std::string(reinterpret_cast<const char*>(data), size)));
  telk::TSchematicModel model;
  try {
    telk::LoadModelFile(lines, '.', model);
  } catch (const telk::Error&) {
    // The series read before the damage stay; they are drawn below.
  }
  telk::TSchematicTransform transform;
  telk::RecomputeTransform(transform, model, 959, 575);
  size_t shapes = 0;
  telk::DrawSchematic(model, transform, 0.5,
                      [&](const telk::TVolumeOutline& outline, telk::TPackedColour) {
                        shapes += static_cast<size_t>(outline.count);
                      });
  telk::LegendEntries(model);
  telk::ModelFileLines(model, '.');
  return shapes == 0 ? 0 : 0;
}
