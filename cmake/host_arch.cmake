# One build of each source, for the machine that builds it: x86-64-v3
# (hardware FMA, AVX2) when this processor runs it, else the baseline.
# std::fma is exact and nothing contracts, so both give the same bits (the
# portable build, -DVELMOR_WIDE=ON, compares them). A sanitizer build and
# the portable build keep the baseline.
if(VELMOR_WIDE OR VELMOR_SANITIZE OR CMAKE_CROSSCOMPILING
   OR NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  return()
endif()
include(CheckCXXSourceRuns)
set(CMAKE_REQUIRED_FLAGS -march=x86-64-v3)
check_cxx_source_runs("int main() { return __builtin_cpu_supports(\"x86-64-v3\") ? 0 : 1; }"
                      VELMOR_HOST_X86_64_V3)
unset(CMAKE_REQUIRED_FLAGS)
if(VELMOR_HOST_X86_64_V3)
  add_compile_options(-march=x86-64-v3)
endif()
