#pragma once

#include <filesystem>
#include <string>

namespace velmora::bench {

// A fresh temporary folder, made the working folder while it lives, holding only a
// velmora.yml with the given text: a panel started there reads that configuration alone.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& configuration);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace velmora::bench
