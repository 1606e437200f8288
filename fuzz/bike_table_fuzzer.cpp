// The bike table as a damaged or hand-edited assets/bikes.json may hold it: whatever the file, the
// garage and the ride get bikes whose numbers the physics can run.

#include <cmath>

#include "content/bike_tuning.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz::ScratchDir() / "bikes.json";
  fuzz::WriteFile(file, fuzz::AsText(data, size));
  const std::vector<content::BikeTuning> bikes = content::LoadBikeTunings(file);
  fuzz::Require(!bikes.empty(), "there is always a bike to ride");
  for (const content::BikeTuning& bike : bikes) {
    fuzz::Require(std::isnormal(bike.mass) && bike.mass > 0.0f, "a bike has a real mass");
    fuzz::Require(std::isfinite(bike.moveSpeed) && std::isfinite(bike.drag), "a bike has finite speed and drag");
    fuzz::Require(bike.totalGears > 0, "a bike has a gear");
  }
  return 0;
}
