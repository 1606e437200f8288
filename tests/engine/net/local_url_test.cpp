// file:// and packed-asset URLs, served from disk by the web service's worker.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/application.h"
#include "support/test_world.h"
#include "web_test_helpers.h"

namespace {

using engine::WebRequest;
using engine::WebService;
using namespace net_test;

const std::string kPackage = "jar:file:///data/app/com.quorvex.highwaythrottle/base.apk!/assets/";

class LocalUrlTest : public ::testing::Test {
 protected:
  LocalUrlTest() {
    WriteFile(assets_ / "tuning" / "bike.json", R"({"topSpeed": 240})");
    WriteFile(dir_ / "secret.txt", "not an asset");
    WriteFile(data_ / "my save.txt", "coins=120");
    // Links planted inside the folders that lead out of them.
    std::filesystem::create_symlink(dir_ / "secret.txt", assets_ / "tuning" / "leak.json");
    std::filesystem::create_symlink(dir_, assets_ / "outside");
    std::filesystem::create_symlink(dir_ / "secret.txt", data_ / "leak.txt");
    // A link that stays inside is fine.
    std::filesystem::create_symlink(assets_ / "tuning" / "bike.json", assets_ / "tuning" / "alias.json");
  }
  ~LocalUrlTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Local answers are due at the very next Poll.
  std::shared_ptr<WebRequest> Finished(std::shared_ptr<WebRequest> request) {
    service_.Poll();
    EXPECT_TRUE(request->isDone());
    return request;
  }

  LogCapture log_;
  std::filesystem::path dir_ = testing_support::MakeTempDir("ht-local");
  std::filesystem::path assets_ = dir_ / "assets";
  std::filesystem::path data_ = dir_ / "data";
  // The real transport, which would refuse these URLs: they are served before reaching it.
  WebService service_{nullptr, assets_, data_};
  ScopedCurrentService current_{&service_};
};

TEST_F(LocalUrlTest, ServesAssetsAndLocalFiles) {
  struct Case {
    std::string url;
    std::string text;
  };
  const Case cases[] = {
      {kPackage + "tuning/bike.json", R"({"topSpeed": 240})"},
      {"JAR:file://anything.apk!/assets/tuning/bike.json", R"({"topSpeed": 240})"},
      {kPackage + "tuning/alias.json", R"({"topSpeed": 240})"},
      {"file://" + (assets_ / "tuning" / "bike.json").string(), R"({"topSpeed": 240})"},
      {"file://localhost" + (assets_ / "tuning" / "bike.json").string(), R"({"topSpeed": 240})"},
      {"file://" + data_.string() + "/my%20save.txt", "coins=120"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = Finished(WebRequest::Get(c.url));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), c.text);
  }
}

TEST_F(LocalUrlTest, RefusesWhatCannotBeServed) {
  struct Case {
    std::string url;
    long code;
    const char* errorPart;
  };
  const Case cases[] = {
      {kPackage + "tuning/missing.json", 404, "file not found"},
      {kPackage + "tuning", 404, "file not found"},
      {kPackage + "../secret.txt", 0, "leaves the assets folder"},
      {kPackage + "tuning/../../secret.txt", 0, "leaves the assets folder"},
      {kPackage + "%2e%2e/secret.txt", 0, "leaves the assets folder"},
      {kPackage + "..%2fsecret.txt", 0, "leaves the assets folder"},
      {kPackage + (dir_ / "secret.txt").string(), 0, "leaves the assets folder"},
      {kPackage + "tuning/bike.json%00", 0, "malformed"},
      {kPackage + "tuning/bike%2", 0, "malformed"},
      {"jar:file:///base.apk!/res/tuning/bike.json", 0, "unsupported packed-asset URL"},
      {"file://otherhost" + (dir_ / "secret.txt").string(), 0, "unsupported file URL"},
      {kPackage + "tuning/leak.json", 0, "leaves the assets folder"},
      {kPackage + "outside/secret.txt", 0, "leaves the assets folder"},
      {"file://" + (dir_ / "secret.txt").string(), 0, "outside the assets and data folders"},
      {"file:///etc/passwd", 0, "outside the assets and data folders"},
      {"file://" + assets_.string() + "/../secret.txt", 0, "outside the assets and data folders"},
      {"file://" + (assets_ / "tuning" / "leak.json").string(), 0, "outside the assets and data folders"},
      {"file://" + (data_ / "leak.txt").string(), 0, "outside the assets and data folders"},
      {"file://" + (assets_ / "pipe").string(), 404, "file not found"},
  };
  ASSERT_EQ(mkfifo((assets_ / "pipe").c_str(), 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = Finished(WebRequest::Get(c.url));
    EXPECT_EQ(r->responseCode(), c.code);
    EXPECT_NE(r->error().find(c.errorPart), std::string::npos) << r->error();
    EXPECT_EQ(r->text(), "");
  }
}

TEST_F(LocalUrlTest, BodyCapAppliesToLocalFiles) {
  WriteFile(assets_ / "roads.bin", std::string(4096, 'r'));
  auto r = Finished(WebRequest::Get(kPackage + "roads.bin", {.maxBodyBytes = 1000}));
  EXPECT_NE(r->error().find("body too large"), std::string::npos) << r->error();
  EXPECT_EQ(r->text(), "");
}

TEST_F(LocalUrlTest, DownloadCopiesAnAsset) {
  const auto file = dir_ / "bike-copy.json";
  WriteFile(file, "old");
  auto r = Finished(WebRequest::Download(kPackage + "tuning/bike.json", file));
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(ReadFile(file), R"({"topSpeed": 240})");
  EXPECT_FALSE(std::filesystem::exists(PartFile(file)));
}

TEST_F(LocalUrlTest, DefaultAssetsFolderIsTheApplications) {
  const auto previous = engine::Application::assetsPath();
  engine::Application::SetAssetsPath(assets_);
  WebService service;
  engine::Application::SetAssetsPath(previous);
  ScopedCurrentService current(&service);

  auto r = WebRequest::Get(kPackage + "tuning/bike.json");
  service.Poll();
  EXPECT_EQ(r->text(), R"({"topSpeed": 240})");
}

}  // namespace
