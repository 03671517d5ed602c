#pragma once
// Resource numbers of the sheets and the assistant of the dynamic DNS services, accounts and hosts.

// ---- Dialogs ----
#define IDD_HOST_STATUS             113   // host status sheet, page "Status"
#define IDD_DDNS_ACCOUNT_GENERAL    118   // account sheet, page "General"
#define IDD_WIZARD_DDNS_ACCOUNT     169
#define IDD_WIZARD_WHAT_DDNS        175
#define IDD_WIZARD_HOST             176
#define IDD_WIZARD_CREATE_DDNS      179
#define IDD_HOST_GENERAL            211
#define IDD_WIZARD_SERVICE          339
#define IDD_HOST_PARAMETERS         341
#define IDD_DDNS_SERVICES_INFO      27400 // the list of services
#define IDD_DDNS_SERVICE_INFO       27401 // one service

// ---- Strings ----
#define IDS_HOST_ADVANCED_NOTICE    102
#define IDS_HOST_PROPERTIES         107
#define IDS_NO_PARAMETER            108
#define IDS_PARAMETER_COLUMNS       109   // "Parameter;Value"
#define IDS_ACCOUNT_PROPERTIES      140
#define IDS_DYNAMIC_HOST            188
#define IDS_HOST_STATUS             195
#define IDS_DDNS_SERVICES_PROPERTIES 213
#define IDS_DDNS_SERVICE_PROPERTIES 214
#define IDS_STATIC_HOST             237
#define IDS_HOST_RESOLVES           241
#define IDS_HOST_NOT_RESOLVED       242
#define IDS_SUPPORTED_SERVICES      246
#define IDS_HOST_NOT_CONFIGURED     271
#define IDS_OWN_DOMAIN              292
#define IDS_CNAME_ADDRESS           333
#define IDS_WIZARD_DDNS_ACCOUNT_TITLE 406
#define IDS_WIZARD_HOST_TITLE       407
#define IDS_WIZARD_SERVICE_TITLE    418
#define IDS_WIZARD_SERVICE_SUBTITLE 427
#define IDS_WIZARD_WHAT_DDNS_SUBTITLE 430
#define IDS_PASSWORD_MISMATCH       513
#define IDS_LOADING                 521
#define IDS_WAIT_LOADING_SERVICES   522
#define IDS_HOST_LIMIT_REACHED      27400 // an account full of hosts in the assistant
#define IDS_SUPPORTED_COUNT         27401 // "%d supported services."
#define IDS_HOST_TITLE_LINE         27402 // "%s  [%s]"
#define IDS_PARAMETER_TIP           27403 // "%s (%s)"

// ---- Controls ----
// Account page.
#define IDC_ACCOUNT_NAME            1001
#define IDC_ACCOUNT_SERVICE         1002
#define IDC_ACCOUNT_LOGIN           1003
#define IDC_ACCOUNT_HAS_PASSWORD    1004
#define IDC_ACCOUNT_PASSWORD        1005
#define IDC_ACCOUNT_INCLUDE         1006
#define IDC_ACCOUNT_CONFIRM         1007
#define IDC_ACCOUNT_WITH_HOST       1008
// Host pages (sheet and assistant).
#define IDC_HOST_SCREEN_NAME        1011
#define IDC_HOST_NAME               1012
#define IDC_HOST_DOMAIN             1013
#define IDC_HOST_FQDN               1014
#define IDC_HOST_DYNAMIC            1015
#define IDC_HOST_DEFAULT_PORT       1016
#define IDC_HOST_DEFAULT_PORT_LABEL 1017
#define IDC_HOST_ALTERNATE          1018
#define IDC_HOST_ALTERNATE_IP       1019
#define IDC_HOST_ALTERNATE_PORT     1020
#define IDC_HOST_OFFLINE            1021
#define IDC_HOST_OFFLINE_IP         1022
#define IDC_HOST_OFFLINE_PORT       1023
#define IDC_HOST_ADVANCED           1024
#define IDC_HOST_DOMAIN_EDIT        1025  // made at run time over the domain list
#define IDC_HOST_ALTERNATE_PORT_LABEL 1026
#define IDC_HOST_OFFLINE_PORT_LABEL 1027
#define IDC_HOST_ADDRESSES          1028
#define IDC_HOST_PARAMETERS         1030
#define IDC_HOST_NO_PARAMETER       1031
#define IDC_HOST_PARAMETER_EDITOR   1032  // made at run time over a value
// Host status.
#define IDC_STATUS_TITLE            1040
#define IDC_STATUS_SERVICE          1041
#define IDC_STATUS_ACCOUNT          1042
#define IDC_STATUS_LAST_ADDRESS     1043
#define IDC_STATUS_LAST_UPDATE      1044
#define IDC_STATUS_NEW_ADDRESS      1045
#define IDC_STATUS_STATUS           1046
#define IDC_STATUS_AVAILABILITY     1047
#define IDC_STATUS_RESOLUTION       1048
#define IDC_STATUS_MESSAGE          1049
#define IDC_STATUS_BROWSER_LINK     1050
#define IDC_STATUS_BROWSER          1051  // made at run time
// Service information.
#define IDC_SERVICES_LIST           1060
#define IDC_SERVICES_COUNT          1061
#define IDC_SERVICE_NAME            1062
#define IDC_SERVICE_ACCOUNTS        1063
#define IDC_SERVICE_DYNAMIC_SERVER  1064
#define IDC_SERVICE_DYNAMIC_PORT    1065
#define IDC_SERVICE_STATIC_SERVER   1066
#define IDC_SERVICE_STATIC_PORT     1067
// Assistant.
#define IDC_WIZARD_SERVICE_LIST     1070
#define IDC_WHAT_NEW_ACCOUNT        1071
#define IDC_WHAT_SCREEN_NAME        1072
#define IDC_WHAT_ADD_HOST           1073
#define IDC_WHAT_ACCOUNT            1074
