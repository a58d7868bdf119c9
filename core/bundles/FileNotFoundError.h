#pragma once
// Raised when the loader's manifests are missing at initialisation.
#include <stdexcept>
#include <string>

class FileNotFoundError : public std::runtime_error {
 public:
  explicit FileNotFoundError(const std::string& what) : std::runtime_error(what) {}
};
