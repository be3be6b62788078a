// SPDX-License-Identifier: MIT
/* Resource ids of the configuration dialog, shared by the resource script and
   the code. Plain #defines: the resource compiler reads this file too. */
#ifndef VELVANE_HOST_RESOURCE_H
#define VELVANE_HOST_RESOURCE_H

#define IDD_VELVANE_CONFIG 101

#define IDC_OUTPUT_YUY2 1001
#define IDC_OUTPUT_UYVY 1002
#define IDC_OUTPUT_PLANAR422 1003
#define IDC_MODE_PROGRESSIVE 1004
#define IDC_MODE_INTERLACED 1005
#define IDC_MODE_AUTOMATIC 1006
#define IDC_MODE_TEST 1007
#define IDC_THRESHOLD 1008
#define IDC_THRESHOLD_LABEL 1009
#define IDC_MODE_GROUP 1010
#define IDC_OUTPUT_GROUP 1011

#endif
