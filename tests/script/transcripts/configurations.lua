-- Three configurations, each one RAM value; the texts come from the value handler.
local calls = {}

function getNumConfigurationsHandler()
    return 3
end

function getConfigurationHandler(number)
    config.SetConfigName("frequency " .. number)
    config.RAMConfig(0x20, 10 * number)
end

function processConfigurationRAMValueHandler(index, address, value, readBack)
    print("value", index, address, value, readBack)
    config.SetConfigValueString(index, "value " .. value, readBack)
end

function isValidForCurrentControllerHandler(version, identification, custom)
    print("valid?", version, identification, custom)
    return 1
end

ui.SetRevertTimeout(7)

function afterLoading()
    print("controller", config.GetUSBDeviceIndex(), "of", config.GetNumUSBDevices())
    config.sendRAMConfigValues(1)
    config.queryRAMConfigValues(1)
    print("differ after writing 1", config.doesActualValueMatchConfigValue())
    config.queryRAMConfigValues(0)
    print("differ against 0", config.doesActualValueMatchConfigValue())
    config.sendRAMConfigValues(3)
    config.SetConfigValueString(5, "nowhere", 0)
end
