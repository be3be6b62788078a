// SPDX-License-Identifier: MIT
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when a frame converted from C code came out right, else a step number. */
int velvane_test_convert_from_c(void);
/* The same for a 10-bit frame to V210. */
int velvane_test_convert16_from_c(void);
/* The same for two frames through a stream in motion mode. */
int velvane_test_stream_from_c(void);

#ifdef __cplusplus
}
#endif
