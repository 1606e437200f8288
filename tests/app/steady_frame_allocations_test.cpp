// Heap allocations in a steady headless ride: the game's demo ride on autopilot, counted by a
// replacement of the global operator new on the main thread. A frame that makes or destroys an
// object (a vehicle spawned or cleared) is not steady and is left out of the count. Nothing that
// runs every frame or every physics step may allocate; what is left are events a few seconds
// apart (a gear change starts a coroutine and cross-fades the rider's pose).

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "app/demo_rider.h"
#include "content/level_theme.h"
#include "content/scene_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/render/render_service.h"
#include "engine/store/player_prefs.h"
#include "ride/ride_stats.h"
#include "support/test_world.h"

namespace {

thread_local bool counting = false;
thread_local long long allocations = 0;

void* Allocate(std::size_t size, std::size_t alignment) {
  if (counting) ++allocations;
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

// Reached through a pointer: the compiler, seeing malloc inlined into new, would otherwise take
// the free in delete for a mismatch.
void (*volatile release)(void*) = std::free;

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size, 0)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size, 0)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t a) {
  if (void* p = Allocate(size, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
  if (void* p = Allocate(size, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }

namespace {

struct Counted {
  int steadyFrames = 0;
  long long allocations = 0;
};

class SteadyFrameAllocations : public ::testing::TestWithParam<int> {
 protected:
  // Rides `warmUp` frames, then counts over the steady ones among the next `frames`.
  Counted Ride(int driveType, int warmUp, int frames) {
    engine::Random::InitState(7);
    ride::RideStats::Reset();
    engine::RenderService::Get().SetBuildsFramesWithoutDrawing(false);
    engine::PlayerPrefs::SetInt("SelectedDriveType", driveType);
    content::RegisterScenes();
    app::RideEveryRideOnAutopilot();
    engine::SceneManager::LoadScene(content::kLevel1);
    world.Step(warmUp);
    engine::Engine& engine = world.engine();
    Counted counted;
    for (int i = 0; i < frames; ++i) {
      const long long made = engine.objectsCreated();
      const size_t alive = engine.activeScene()->objects().size();
      const long long before = allocations;
      counting = true;
      engine.Frame();
      counting = false;
      if (engine.objectsCreated() != made || engine.activeScene()->objects().size() != alive) continue;
      ++counted.steadyFrames;
      counted.allocations += allocations - before;
    }
    return counted;
  }

  testing_support::TestWorld world;
};

TEST_P(SteadyFrameAllocations, ASteadyRideFrameAllocatesNothing) {
  // Twenty seconds in, the ride has its traffic, its scores on show and every list its full size.
  const Counted counted = Ride(GetParam(), 1200, 400);
  ASSERT_GE(counted.steadyFrames, 300) << "too few frames without a spawn or a clean-up to judge";
  // One allocation in every frame, the least any per-frame site would add, breaks this budget.
  EXPECT_LE(counted.allocations, counted.steadyFrames / 10) << "over " << counted.steadyFrames << " steady frames";
  // Without this the count above could not fail: the ride did ride.
  EXPECT_GT(ride::RideStats::Get().distance, 500.0);
}

// Drive types 0 and 1 have traffic; 2 has none.
INSTANTIATE_TEST_SUITE_P(DriveTypes, SteadyFrameAllocations, ::testing::Values(0, 1, 2));

TEST(CountingAllocator, CountsWhatTheMainThreadAllocates) {
  // The count itself is checked, so a test above cannot pass by counting nothing.
  const long long before = allocations;
  counting = true;
  auto* p = new std::string(100, 'x');
  counting = false;
  delete p;
  EXPECT_EQ(allocations - before, 2);  // the string object and its characters
}

}  // namespace
