// A scratch directory for one test, removed afterwards.
#pragma once

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

// The constructor claims a new directory under the system's temporary directory, and the
// destructor deletes it with everything in it. Copying is forbidden, since two owners would remove
// the same directory.
class TempDir {
 public:
  TempDir() {
    std::random_device entropy;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
      const auto candidate = base / ("korbalind-test-" + std::to_string(entropy()));
      // False means the name is already taken: dir_ stays empty and the loop draws another number.
      if (std::filesystem::create_directory(candidate)) dir_ = candidate;
    }
  }
  ~TempDir() {
    // Taking an error_code, remove_all reports a failed removal here instead of throwing out of
    // the destructor.
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string path(const std::string& name = {}) const {
    return name.empty() ? dir_.string() : (dir_ / name).string();
  }
  // File names in the directory, sorted.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path dir_;
};
