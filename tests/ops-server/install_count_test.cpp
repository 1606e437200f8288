// Install counting: concurrent requests lose nothing, and a damaged database costs no start.

#include <thread>

#include "ops_server_fixture.h"

namespace {

using ops_testing::OpsServerTest;

nlohmann::json Installs(httplib::Client& client) {
  return nlohmann::json::parse(client.Get("/stats")->body)["installs"];
}

TEST_F(OpsServerTest, SixteenThreadsOfFiftyInstallsCountEightHundred) {
  constexpr int kThreads = 16, kEach = 50;
  std::atomic<int> answered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while threads run. The rest is shared by
    // reference, which holds because all threads are joined before the test reads on.
    threads.emplace_back([&, t] {
      auto client = Client();
      // Half the threads keep one connection, half open one per request.
      client.set_keep_alive(t % 2 == 0);
      for (int i = 0; i < kEach; ++i) {
        const auto result = client.Get("/gamedownload/installcount.php?gamesid=com.quorvex.highwaythrottle");
        if (result && result->status == 200) ++answered;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Checked before the stored count, so a failed request is not mistaken for a lost one.
  EXPECT_EQ(answered, kThreads * kEach);
  auto client = Client();
  EXPECT_EQ(Installs(client), (nlohmann::json{{"com.quorvex.highwaythrottle", kThreads * kEach}}));

  // Counted on the disk, not only in memory.
  StartServer();
  auto after = Client();
  EXPECT_EQ(Installs(after), (nlohmann::json{{"com.quorvex.highwaythrottle", kThreads * kEach}}));
}

TEST_F(OpsServerTest, DamagedDatabaseIsSetAsideAndCountingStartsAfresh) {
  // The server must let go of the database before its files are replaced. The -wal and -shm files
  // are SQLite's companions to it and go too, so nothing of the old database remains to recover
  // from.
  server_.reset();
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(data_ / ("installs.db" + std::string(suffix)));
  std::ofstream(data_ / "installs.db") << std::string(8192, 'x');
  StartServer();
  EXPECT_TRUE(Logged("set aside as"));
  bool setAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(data_)) {
    // Only the prefix is compared, as the rest of the name is left open here.
    setAside |= entry.path().filename().string().starts_with("installs.db.damaged-");
  }
  EXPECT_TRUE(setAside);

  auto client = Client();
  ASSERT_EQ(client.Get("/gamedownload/installcount.php?gamesid=com.quorvex.highwaythrottle")->status, 200);
  EXPECT_EQ(Installs(client), (nlohmann::json{{"com.quorvex.highwaythrottle", 1}}));
}

}  // namespace
