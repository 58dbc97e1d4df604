#pragma once

// 1 = Russian, 2 = English; the switch is stored in the test's own HOME.
void useLanguage(int code);
