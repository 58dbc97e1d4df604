#pragma once

#include <string>

class CUmxQZH_Indan;

namespace tpl {

struct TaskFile;
struct WrittenOutSteps;

// Loads the task into `reader` from memory as the reader loads it from its
// whole written text (CUmxQZH_Indan::LoadTaskText): the same preprocessed
// text, or the same refusal. When `steps` is given the task's steps are
// written out in full (TaskFile::taskText is empty): they are then written,
// converted and preprocessed each on its own, side by side, unless something
// in the text reaches past its line (a joint, an #include, a #define), a
// piece is refused, or the whole text could fill the preprocessor's store; in
// those cases the whole text is preprocessed at once. False when the Check
// was asked to stop first.
bool loadTaskFromMemory(CUmxQZH_Indan &reader, const std::string &taskPath, const TaskFile &task,
                        const WrittenOutSteps *steps);

} // namespace tpl
