#pragma once

#include <string>
#include <vector>

namespace velmora {

// Reads a class list as darknet's obj.names and LabelImg's classes.txt keep it: one name a
// line, in class id order. A byte-order mark, CRs before line feeds and empty lines at the end
// are dropped; an empty line inside stays a name, so the ids after it keep their positions.
// False, with the reason in `problem`, when the file cannot be read or holds no name.
bool read_classes_file(const std::string& path, std::vector<std::string>& names,
                       std::string& problem);

// `path` as written in the configuration file at `config_path`: a relative path counts from
// the configuration file's folder.
std::string path_beside(const std::string& config_path, const std::string& path);

}  // namespace velmora
