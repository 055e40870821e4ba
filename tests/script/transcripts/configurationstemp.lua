-- A configuration whose RAM value is written at one address and read back at
-- another. Written to register 28 of the model 7 (identification 0x47), firmware
-- above version 91 gets the value plus one; version 91 gets the value itself.
function getNumConfigurationsHandler()
    return 1
end

function getConfigurationHandler(number)
    config.SetConfigName("temperature " .. number)
    config.RAMConfigTemp(28, 0x40, 5)
end

function processConfigurationRAMValueHandler(index, address, value, readBack)
    print("value", index, address, value, readBack)
end

function isValidForCurrentControllerHandler(version, identification, custom)
    print("valid?", version, identification, custom)
    return 1
end

function afterLoading()
    for controller = 0, 1 do
        config.SetUSBDeviceIndex(controller)
        print("controller", config.GetUSBDeviceIndex())
        config.sendRAMConfigValues(0)
        config.queryRAMConfigValues(0)
        print("differ", config.doesActualValueMatchConfigValue())
    end
end
