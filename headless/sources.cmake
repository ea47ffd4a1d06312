# The front end without a window system, Qt or SDL (the rules' tests, the
# soak, the fuzzers).
set(HEADLESS_SOURCES headless/HeadlessFrontEnd.cpp headless/Recorders.cpp)
