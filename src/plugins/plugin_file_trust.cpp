#include "plugins/plugin_file_trust.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "plugins/plugin_messages.h"

namespace trelvik::plugins {
namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The refusal for one file or folder, or "" when it is trusted.
std::string Check(const std::string& plugin, const std::string& what, uid_t user) {
  struct stat info {};
  if (::stat(what.c_str(), &info) != 0) return {};
  if (info.st_uid != user && info.st_uid != 0)
    return PluginForeignOwnerText(plugin, what, info.st_uid);
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return PluginWritableByOthersText(plugin, what, info.st_mode);
  return {};
}

}  // namespace

std::string PluginFileRefusal(const std::string& path, uid_t user) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  std::string refusal = Check(path, path, user);
  if (refusal.empty()) refusal = Check(path, FolderOf(path), user);
  if (!refusal.empty()) return refusal;
  // Through a symbolic link: the folder of the file that is loaded in the end.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (real == nullptr) return {};
  const std::string folder = FolderOf(real.get());
  return folder == FolderOf(path) ? std::string() : Check(path, folder, user);
}

}  // namespace trelvik::plugins
